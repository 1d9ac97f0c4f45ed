#include "conversion/check/entry_sources.h"

namespace travolen::cli::check {

void entry_sources::line_delivered(const pelkarin_item_places &item) {
    line_items_.push_back(item.number);
    if (item.number <= 0) return;
    std::size_t number = static_cast<std::size_t>(item.number);
    if (!items_.empty() && items_.back().number == item.number) return;
    if (index_of_number_.size() <= number) index_of_number_.resize(number + 1, 0);
    items_.push_back(item);
    index_of_number_[number] = items_.size();
}

std::int32_t entry_sources::item_of_line(std::size_t line) const {
    if (line == 0 || line > line_items_.size()) return 0;
    return line_items_[line - 1];
}

const pelkarin_item_places *entry_sources::item(std::int32_t number) const {
    if (number <= 0 || static_cast<std::size_t>(number) >= index_of_number_.size()) return nullptr;
    std::size_t index = index_of_number_[static_cast<std::size_t>(number)];
    return index == 0 ? nullptr : &items_[index - 1];
}

}  // namespace travolen::cli::check
