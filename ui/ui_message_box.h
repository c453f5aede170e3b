#pragma once
// The program's message boxes as real modal boxes with one OK button.
void InstallMessageBoxHandler();
