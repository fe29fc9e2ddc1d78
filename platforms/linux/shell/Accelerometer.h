// The device's accelerometer through SDL: its sensor API when the machine has an accelerometer,
// else the first game controller that has one, else none. Readings come in g with the phone's
// signs (lying face up: (0, 0, -1); upright in portrait: (0, -1, 0)), while SDL's point away from
// the earth in m/s^2.
#pragma once

struct _SDL_Sensor;
struct _SDL_GameController;

namespace ZelvoPlatform {

class Accelerometer {
public:
  Accelerometer() = default;
  ~Accelerometer();
  Accelerometer(const Accelerometer&) = delete;
  Accelerometer& operator=(const Accelerometer&) = delete;

  // False when there is nothing to read.
  bool open();
  bool isOpen() const { return mSensor != nullptr || mController != nullptr; }
  // The current reading; false when there is none.
  bool read(double& x, double& y, double& z);

  // SDL's reading in m/s^2 to the phone's in g.
  static void toPhoneG(const float metresPerSecond2[3], double& x, double& y, double& z);

private:
  _SDL_Sensor* mSensor = nullptr;
  _SDL_GameController* mController = nullptr;
};

}  // namespace ZelvoPlatform
