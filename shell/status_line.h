// The status line at the bottom of the screen: messages that wait for a key, and notices.
#pragma once

void statusMessage(const char* text);
void statusNotice(const char* text);
