# Host sound libraries of the virtual sound hardware (owned by the sound work).
