#pragma once

// Puts the crop dialogs made at start-up behind the hooks the batch and
// crop rules call (crops/rules/batchdialogs.h, crops/rules/cropformhooks.h).

namespace brumeo {

void InstallCropDialogs();

} // namespace brumeo
