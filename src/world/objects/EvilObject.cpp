/*
 * Makes an object bob by moving its sprites up and down along a shared curve that the curve
 * manager delivers. The constructor requests the curve, _initFinished records the rest position,
 * and each update adds the curve's value to it.
 */
#include "world/objects/EvilObject.h"

#include <cstdlib>

#include "Animation/CurveManager.h"
#include "Graphics/Sprite.h"

namespace Zelvo {

namespace {

const char* const kBobCurveName = "/Zelvo/Curves/test_curve_1.xml";
const float kBobSpeed = 0.13333334f;
const float kBobHeight = 6;

}  // namespace

EvilObject::EvilObject(Orvane::Vector2 position, float angle, Orvane::Vector2 scale)
    : InteractiveObject(position, angle, scale, false, false),
      mBobPosition(float(std::rand() % 10001) * 0.0001f),
      mCurveReceiver(new Orvane::MemberCallback<EvilObject>(this, &EvilObject::_curveLoadCallback)) {
  mType = IOT_EvilObject;
  Orvane::CurveManager::getManager()->getCurve(&mBobCurve, kBobCurveName,
                                               Orvane::static_pointer_cast<Orvane::Callback>(mCurveReceiver));
}

EvilObject::~EvilObject() {
  // The manager was given the address of mBobCurve, so the request must be cancelled before the
  // member goes.
  Orvane::CurveManager::getManager()->cancelCurveRequests(&mBobCurve);
  mCurveReceiver->unbind();
}

void EvilObject::update(float dt) {
  InteractiveObject::update(dt);
  // At a period scale of 1, one unit of the curve takes 7.5 seconds. The position is never wrapped
  // here; the cycling set in _curveLoadCallback repeats the curve.
  mBobPosition += dt / mBobPeriodScale * kBobSpeed;
  const float v = mBobCurve ? mBobCurve->evaluate(mBobPosition) : 0.0f;
  const Orvane::Vector2 at(mBobBase.x, mBobBase.y + kBobHeight * v);
  // All sprites get the same position, based on the first one.
  for (const SpriteInfo& info : mSprites)
    if (info.sprite) info.sprite->setLocalPosition(at);
}

void EvilObject::_initFinished() {
  Orvane::Sprite* first = _foregroundSprite(0);
  if (!first) return;
  first->playAnimation("NORMAL");
  mBobBase = first->getLocalPosition();
}

void EvilObject::transformToEvil() {
  if (Orvane::Sprite* first = _foregroundSprite(0)) first->setVisible(false);
}

// The cycling applies to every holder of the shared curve; the placeholder must stay as it is.
void EvilObject::_curveLoadCallback(void* record) {
  const auto* got = static_cast<Orvane::CurveManager::CurveLoadedCallbackParameters*>(record);
  if (got->name != kBobCurveName || !got->curve) return;
  if (got->curve == Orvane::CurveManager::getManager()->getPlaceholder()) return;
  got->curve->setPostLoop(Orvane::CLT_Cycle);
}

}  // namespace Zelvo
