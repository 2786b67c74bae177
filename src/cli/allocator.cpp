// The converter's programs allocate through jemalloc, set here to back its memory with transparent
// huge pages: a conversion fills a few hundred megabytes of small objects, and on a virtual machine
// a page fault costs 10 to 20 microseconds, so one fault per 2 MiB instead of per 4 KiB takes
// about a fifth off a large conversion. jemalloc reads this setting when it starts.
extern "C" {
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): jemalloc's own name and type
extern const char* malloc_conf;
const char* malloc_conf = "thp:always,metadata_thp:always";
}
