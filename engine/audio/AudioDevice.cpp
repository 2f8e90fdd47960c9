#include "engine/audio/AudioDevice.h"

#include <SDL.h>

#include "engine/audio/Mixer.h"

namespace rb {

namespace {

constexpr int kBlockFrames = 512;  // about 10 ms: short enough to feel a shot, long enough not to stutter

void Pull(void* userdata, Uint8* stream, int bytes) {
    static_cast<Mixer*>(userdata)->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(Mixer& mixer, std::string* error) {
    std::unique_ptr<AudioDevice> device(new AudioDevice());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    device->_subsystem = true;

    SDL_AudioSpec want{};
    want.freq = AudioClip::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBlockFrames;
    want.callback = &Pull;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    device->_id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device->_id == 0) {
        if (error) *error = SDL_GetError();
        return nullptr;  // the destructor gives the subsystem back
    }
    device->_rate = have.freq;
    device->_blockFrames = have.samples;
    if (const char* name = SDL_GetCurrentAudioDriver()) device->_driver = name;
    mixer.SetOutputRate(have.freq);  // before the callback first runs
    SDL_PauseAudioDevice(device->_id, 0);
    return device;
}

AudioDevice::~AudioDevice() {
    if (_id != 0) SDL_CloseAudioDevice(_id);  // waits for a callback that is running
    if (_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Lock() { SDL_LockAudioDevice(_id); }
void AudioDevice::Unlock() { SDL_UnlockAudioDevice(_id); }

}  // namespace rb
