/*
 * Registers each decoder's test and factory with AudioFormat. The order of these calls is the
 * order in which the tests are tried.
 */
#include "audio/MusicDecoders.h"

#include "audio/AudioFormat.h"
#include "audio/AudioFormat_MOD.h"
#include "audio/AudioFormat_OGG.h"
#include "audio/AudioFormat_YM.h"

void RegisterMusicDecoders()
{
    AudioFormat::Register(AudioFormat_OGG::Test, AudioFormat_OGG::Create);
    AudioFormat::Register(AudioFormat_YM::Test, AudioFormat_YM::Create);
    AudioFormat::Register(AudioFormat_MOD::Test, AudioFormat_MOD::Create);
}
