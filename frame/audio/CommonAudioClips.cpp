/*
 * Binds each clip member to a field name for the reflection system; the names are plain strings,
 * so renaming a member does not change them along with it.
 */
#include "frame/audio/CommonAudioClips.h"

#include "engine/scene/Reflection.h"

namespace frame {

ENGINE_REGISTER(CommonAudioClips, "WendaKolp.Structure.Audio.CommonAudioClips") {
    t.Field("clickClip", &CommonAudioClips::clickClip);
    t.Field("parentalGateNumberClickClip", &CommonAudioClips::parentalGateNumberClickClip);
    t.Field("parentalGateRightClip", &CommonAudioClips::parentalGateRightClip);
    t.Field("parentalGateWrongClip", &CommonAudioClips::parentalGateWrongClip);
    t.Field("getClip", &CommonAudioClips::getClip);
}

}  // namespace frame
