#pragma once

// Puts the connection's windows behind the rules code's hooks: the download and upload progress windows,
// the import window and the direct-connect result box and log. The program calls it once before the main window starts.
void InstallConnectionWindows();
