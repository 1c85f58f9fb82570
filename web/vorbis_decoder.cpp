// The Ogg Vorbis decoder the sound output links. Debian ships it as one header; the
// host build links its compiled copy (libstb), the browser build compiles it here,
// once, from the same header.
#include <stb_vorbis.h>
