// The MPU-401 device in UART mode: bounded port waits, commands with acknowledge and retries,
// the input interrupt handler and the send and poll operations.
#pragma once

#include <cstdint>

#include "sound/sound_driver.h"

// Port 0 and IRQ 0 mean the defaults, 330h and 2.
bool initMpu401(SoundDriver& driver, uint16_t port, int16_t irq);
void closeMpu401();

// The port routines at the base in use (tests reach them to check time-outs).
bool mpuWriteData(uint8_t byte);
int mpuReadData();  // -1 on time-out
bool mpuWriteCommand(uint8_t command);
bool mpuCommandWithRetries(uint8_t command, int attempts);
