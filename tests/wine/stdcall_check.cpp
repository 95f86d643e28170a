// Compiled for Microsoft's 32-bit target (clang's i686-pc-windows-msvc),
// which predefines _M_IX86: every host call and gauge routine is stdcall
// there too, not only under mingw.
#include "host/gauges.h"

template <typename A, typename B>
struct same_type {
    static constexpr bool value = false;
};
template <typename A>
struct same_type<A, A> {
    static constexpr bool value = true;
};

static_assert(same_type<MODULE_INIT, void(__stdcall *)(void)>::value, "FSAPI is __stdcall");
static_assert(!same_type<MODULE_INIT, void(__cdecl *)(void)>::value, "and not __cdecl");
static_assert(same_type<GAUGE_CALLBACK, void(__stdcall *)(GAUGEHDR *, SINT32, UINT32)>::value,
              "the gauge callback is __stdcall");
static_assert(same_type<GAUGE_SERIALIZE_CALLBACK, void(__cdecl *)(void)>::value,
              "the header's serialisation callbacks have no FSAPI");
