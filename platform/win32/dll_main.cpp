#include <windows.h>

// The library has no start-up or shut-down work: all state of a form lives in
// the caller's control block and its work block.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
