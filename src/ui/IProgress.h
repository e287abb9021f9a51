#pragma once

namespace Quillfen::Utils {
class ParticleTarget;
}

// A goal widget as the heads-up display sees it.
class IProgress {
public:
    virtual ~IProgress() = default;
    // Where flying pieces land; null when the widget takes none.
    virtual Quillfen::Utils::ParticleTarget* ParticleTarget() const = 0;
    // Fades out over 0.2 s after `delay`.
    virtual void Hide(float delay) = 0;
    // Stops its tweens and listeners, gives back its parts, then itself.
    virtual void Destroy() = 0;
};
