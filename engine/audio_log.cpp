/*
 * Keeps a key for each audio source that is sounding and collects what begins and ends until Take
 * hands it over. Begin records only after Listen(true), and turning listening off drops everything
 * collected. A source's key lasts until all its sounds are ended.
 */
#include "engine/audio_view.h"
#include "engine/world.h"

namespace fp::engine {

void AudioLog::Listen(bool on) {
  listening_ = on;
  if (!on) {
    sounding_.clear();
    pending_ = {};
  }
}

void AudioLog::Begin(const Component* component, ObjectId object, SoundStart sound) {
  if (!listening_) return;
  if (component) {
    // An entry already there is left alone, so a one-shot over a playing clip shares its key. Keys
    // only count up, so an ended source gets a new one.
    auto [it, fresh] = sounding_.try_emplace(component, Sounding{nextKey_, object});
    if (fresh) ++nextKey_;
    sound.source = it->second.key;
  } else {
    sound.source = 0;
  }
  pending_.started.push_back(std::move(sound));
}

void AudioLog::End(const Component* component, bool ownOnly) {
  auto it = sounding_.find(component);
  if (it == sounding_.end()) return;
  pending_.ended.push_back({it->second.key, ownOnly});
  // An own-clip end keeps the entry, so the restarted clip goes on under the same key.
  if (!ownOnly) sounding_.erase(it);
}

void AudioLog::EndObject(ObjectId object) {
  for (auto it = sounding_.begin(); it != sounding_.end();) {
    if (it->second.object == object) {
      pending_.ended.push_back({it->second.key, false});
      it = sounding_.erase(it);
    } else {
      ++it;
    }
  }
}

void AudioLog::EndAll() {
  for (const auto& [component, s] : sounding_) pending_.ended.push_back({s.key, false});
  sounding_.clear();
}

AudioFrame AudioLog::Take(const World& world, ObjectId camera, float listenerVolume) {
  AudioFrame frame = std::move(pending_);
  // A moved-from vector is not guaranteed to be empty, so the record is reset explicitly.
  pending_ = {};
  // The listener stays where it was while a scene has no main camera.
  if (const ObjectData* cam = world.Get(camera)) {
    listenerPosition_ = world.WorldPosition(*cam);
    listenerRotation_ = world.WorldRotation(*cam);
  }
  frame.listenerPosition = listenerPosition_;
  frame.listenerRotation = listenerRotation_;
  frame.listenerVolume = listenerVolume;
  for (const auto& [component, s] : sounding_)
    if (const ObjectData* o = world.Get(s.object))
      frame.sources.push_back({s.key, world.WorldPosition(*o)});
  return frame;
}

}  // namespace fp::engine
