/*
 * Finds one accelerometer and reads it through SDL. open() settles on a machine sensor or, failing
 * that, a game controller, so at most one of the two handles is set; read() follows whichever it
 * is and converts the result with toPhoneG. Without a successful open(), read() returns false.
 */
#include "shell/Accelerometer.h"

#include <SDL.h>

namespace ZelvoPlatform {

Accelerometer::~Accelerometer() {
  if (mSensor != nullptr) SDL_SensorClose(mSensor);
  if (mController != nullptr) SDL_GameControllerClose(mController);
}

bool Accelerometer::open() {
  if (isOpen()) return true;
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
    for (int i = 0; i < SDL_NumSensors() && mSensor == nullptr; ++i) {
      if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) mSensor = SDL_SensorOpen(i);
    }
  }
  if (mSensor != nullptr || SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return isOpen();
  for (int i = 0; i < SDL_NumJoysticks() && mController == nullptr; ++i) {
    if (!SDL_IsGameController(i)) continue;
    SDL_GameController* controller = SDL_GameControllerOpen(i);
    // Having the sensor is not enough: SDL delivers its data only once it is enabled. A controller
    // that fails either test is closed and the search goes on.
    if (controller != nullptr && SDL_GameControllerHasSensor(controller, SDL_SENSOR_ACCEL) &&
        SDL_GameControllerSetSensorEnabled(controller, SDL_SENSOR_ACCEL, SDL_TRUE) == 0) {
      mController = controller;
    } else if (controller != nullptr) {
      SDL_GameControllerClose(controller);
    }
  }
  return isOpen();
}

bool Accelerometer::read(double& x, double& y, double& z) {
  float data[3] = {0, 0, 0};
  if (mSensor != nullptr) {
    SDL_SensorUpdate();
    if (SDL_SensorGetData(mSensor, data, 3) != 0) return false;
  } else if (mController != nullptr) {
    SDL_GameControllerUpdate();
    if (SDL_GameControllerGetSensorData(mController, SDL_SENSOR_ACCEL, data, 3) != 0) return false;
  } else {
    return false;
  }
  toPhoneG(data, x, y, z);
  return true;
}

// Dividing by standard gravity gives g, and the minus turns the direction round: (0, 0, 9.80665)
// becomes z = -1.
void Accelerometer::toPhoneG(const float metresPerSecond2[3], double& x, double& y, double& z) {
  x = -metresPerSecond2[0] / SDL_STANDARD_GRAVITY;
  y = -metresPerSecond2[1] / SDL_STANDARD_GRAVITY;
  z = -metresPerSecond2[2] / SDL_STANDARD_GRAVITY;
}

}  // namespace ZelvoPlatform
