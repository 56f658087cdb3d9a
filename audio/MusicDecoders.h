#pragma once

// Registers the engine's music decoders with AudioFormat in the order in
// which their tests are tried: Ogg Vorbis, YM, tracker modules. Modules come
// last because libmodplug's test takes almost anything it can load, an
// unmarked 15-sample module included; the others look for a signature at
// the start. Registering again adds nothing.
void RegisterMusicDecoders();
