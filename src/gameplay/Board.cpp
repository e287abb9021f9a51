/*
 * Places the tray and plays the bucket's jolt as a delayed punch tween.
 */
#include "gameplay/Board.h"

#include "content/BoardDef.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"

Board* Board::Init(const BoardDef& data) {
    if (bucket) bucketPos = bucket->LocalPosition();
    GetTransform().SetLocalPosition(data.Offset);
    return this;
}

void Board::DropObject() {
    if (!bucket) return;
    Tweens::Kill(bucket);
    bucket->SetLocalPosition(bucketPos);
    Tweens::PunchPosition(*bucket, {0.0f, -0.03f, 0.0f}, 0.5f, 3, 1.0f).SetDelay(0.7f);
}

void Board::Destroy() {
    if (bucket) {
        Tweens::Kill(bucket);
        // Init takes the rest position from the bucket itself, so a reused board must start with
        // it back in place.
        bucket->SetLocalPosition(bucketPos);
    }
    Poolable::Destroy();
}
