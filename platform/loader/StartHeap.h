#pragma once

// The main heap grown ahead, in one piece the kernel may back with 2 MB pages. The start fills several MB of
// fresh heap on the main thread (widgets, styles, fonts, the window's backing store), and every 4 KB page
// costs a fault of its own the first time it is written; in a 2 MB page that is one fault. Call it early in
// the start, before the main thread has filled much heap: its allocations go on from the grown piece's first
// 2 MB boundary. Threads already running keep heaps of their own. Where huge pages are off it changes nothing
// but where the heap's blocks lie.

namespace zkw::loader {

// True when the heap was grown and marked; false with another allocator (the sanitizers') or when the
// kernel refused.
bool GrowHeapInHugePages();

} // namespace zkw::loader
