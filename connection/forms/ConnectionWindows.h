#pragma once

// Puts the connection's windows behind the rules code's hooks: the download progress windows and the
// import window. The program calls it once before the main window starts.
void InstallConnectionWindows();
