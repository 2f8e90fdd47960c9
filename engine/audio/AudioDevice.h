#pragma once
// Engine-internal: the sound card, through SDL2's audio device. Its callback runs on SDL's audio
// thread and pulls stereo frames from the mixer; the main thread holds Lock while it talks to the
// mixer. Without a device (no sound card, headless runs, tests) nothing of this is used and the
// mixer is run frame by frame instead.
#include <memory>
#include <string>

namespace rb {

class Mixer;

class AudioDevice {
public:
    // The default output, 48 kHz stereo floats if it can (the mixer follows another rate). Null,
    // with the reason, when there is no output to open.
    static std::unique_ptr<AudioDevice> Open(Mixer& mixer, std::string* error);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    void Lock();
    void Unlock();

    int rate() const { return _rate; }
    int blockFrames() const { return _blockFrames; }
    // SDL's audio driver in use ("pulseaudio", "alsa", "dummy", ...).
    const std::string& driver() const { return _driver; }

private:
    AudioDevice() = default;

    unsigned _id = 0;
    int _rate = 0;
    int _blockFrames = 0;
    std::string _driver;
    bool _subsystem = false;
};

}  // namespace rb
