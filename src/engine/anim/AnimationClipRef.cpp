// Clip references: reading, resolving and the clip length.
#include "engine/anim/AnimationClipRef.h"

#include "engine/anim/AnimatorController.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/core/Log.h"

namespace Engine
{
    // Stores a clip as a controller plus a clip name and looks it up again on each Get. A missing
    // controller or unknown name gives a null clip and a length of 0.
    void AnimationClipRef::Fields(FieldVisitor& v)
    {
        v.Field("controller", Controller);
        v.Field("clip", Clip);
        // Checked only while reading, and an unset controller is not reported.
        if (v.Reading() && Controller && !Controller->FindClip(Clip))
            Log::Error(Controller->Path() + ": no clip named \"" + Clip +
                       "\" (referenced as a clip of this controller); its length is taken as 0");
    }

    const AnimationClip* AnimationClipRef::Get() const
    {
        return Controller ? Controller->FindClip(Clip) : nullptr;
    }

    float AnimationClipRef::Length() const
    {
        const AnimationClip* clip = Get();
        return clip ? clip->Length : 0.0f;
    }
}
