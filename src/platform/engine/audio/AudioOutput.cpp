/*
 * Keeps the last submitted frame for the null device, and mixes a frame's voices into stereo. Mix
 * holds a cursor per voice id between calls, advances it at the output rate and corrects it from
 * the engine's position. Voices are summed into a zeroed buffer, which is clamped at the end.
 */
#include "platform/engine/audio/AudioOutput.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void NullAudioDevice::Submit(std::shared_ptr<const AudioFrame> frame) {
    const std::lock_guard lock(mutex_);
    last_ = std::move(frame);
}

std::shared_ptr<const AudioFrame> NullAudioDevice::lastFrame() const {
    const std::lock_guard lock(mutex_);
    return last_;
}

void VoiceMixer::Mix(const AudioFrame& frame, std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    const std::size_t outFrames = out.size() / 2;
    // Only voices mixed in this call are carried over, so the cursor of a voice that has gone is
    // dropped.
    std::map<std::uint64_t, Cursor> kept;
    for (const AudioVoice& voice : frame.voices) {
        if (!voice.pcm || voice.pcm->sampleRate <= 0 || voice.pcm->channels <= 0) {
            continue;
        }
        const PcmData& pcm = *voice.pcm;
        const std::size_t frames = pcm.frames();
        if (frames == 0) {
            continue;
        }
        Cursor cursor;
        if (const auto it = cursors_.find(voice.id); it != cursors_.end()) {
            cursor = it->second;
        }
        // A new engine position is where the voice should be now: follow it when it drifts.
        if (cursor.lastSeen != voice.position) {
            const double wanted = voice.position * pcm.sampleRate;
            double drift = std::abs(cursor.frame - wanted);
            if (voice.loop) {
                // On a loop the shorter way round counts: in a clip of 44100 frames, 44000 and 100
                // are 200 apart, not 43900.
                drift = std::min(drift, static_cast<double>(frames) - drift);
            }
            // A new cursor has lastSeen -1 and so takes the engine's position at once. At 44100 Hz
            // the limit is 6615 frames.
            if (cursor.lastSeen < 0.0 || drift > kResyncSeconds * pcm.sampleRate) {
                cursor.frame = wanted;
                cursor.ended = false;
            }
            cursor.lastSeen = voice.position;
        }
        // A 22050 Hz clip on a 44100 Hz output steps by 0.5, so each sample is used twice; there
        // is no interpolation.
        const double step = static_cast<double>(pcm.sampleRate) / outputRate_;
        const int channels = pcm.channels;
        const float scale = voice.gain / 32768.0f;
        const std::int16_t* samples = pcm.samples.data();
        double position = cursor.frame;
        for (std::size_t i = 0; i < outFrames && !cursor.ended && scale != 0.0f; ++i) {
            if (position >= static_cast<double>(frames)) {
                if (!voice.loop) {
                    cursor.ended = true;
                    break;
                }
                // fmod keeps the fraction past the end, so looping loses no time.
                position = std::fmod(position, static_cast<double>(frames));
            }
            const auto index = static_cast<std::size_t>(position);
            const auto base = index * static_cast<std::size_t>(channels);
            // Mono goes to both sides; channels after the second are not read.
            const float left = samples[base];
            const float right = channels > 1 ? samples[base + 1] : left;
            out[2 * i] += left * scale;
            out[2 * i + 1] += right * scale;
            position += step;
        }
        if (scale == 0.0f) {
            position += step * static_cast<double>(outFrames);  // a muted voice keeps its time
            if (voice.loop) {
                position = std::fmod(position, static_cast<double>(frames));
            }
        }
        cursor.frame = position;
        kept.emplace(voice.id, cursor);
    }
    cursors_ = std::move(kept);
    // Clamping waits until all voices are added, since their sum can pass 1 even when each one
    // fits.
    for (float& sample : out) {
        sample = std::clamp(sample, -1.0f, 1.0f);
    }
}

}  // namespace Engine
