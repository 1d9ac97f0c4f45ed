#include "generate/level_map.h"

namespace travolen {

int16_t map_level(line_builder &b, uint8_t raw_level) {
    // Raw level 0 has no place on the map; taking it as "same level" would
    // leave the first item at level 01 and start a second record.
    if (raw_level == 0 || raw_level > level_map_size) return -1;
    if (raw_level > b.last_raw_level) {
        // One level deeper, however many raw levels the form skips.
        ++b.level;
        b.level_map[raw_level - 1] = b.level;
        b.last_raw_level = raw_level;
    } else if (raw_level < b.last_raw_level) {
        if (b.level_map[raw_level - 1] == 0) return -1;
        for (int raw = raw_level + 1; raw <= b.last_raw_level; ++raw) b.level_map[raw - 1] = 0;
        b.level = b.level_map[raw_level - 1];
        b.last_raw_level = raw_level;
    }
    return 0;
}

}  // namespace travolen
