#pragma once
// Files the factories of the graphic classes with the object core's loader,
// so that graphic objects read back from archives. Idempotent.
void RegisterGfxKindLoaders();
