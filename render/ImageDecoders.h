#pragma once

// Registers the engine's image decoders with ImageFormat in the order in
// which their tests are tried: TGA, GIF, JPEG, PNG. TGA comes first because
// only its test can accept a file by its end (the TGA 2.0 footer); the
// others look for a signature at the start, which no two of them share.
// Registering again adds nothing.
void RegisterImageDecoders();
