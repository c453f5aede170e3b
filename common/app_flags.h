#pragma once
// Flags of the main window that other parts read.
struct TAppFlags {
  bool FirstActivation = true;   // the first activation has not happened yet
  bool AppActive = false;        // the application has the input focus
  bool ModalDialogOpen = false;  // a modal dialog of ours is open
};

extern TAppFlags AppFlags;
