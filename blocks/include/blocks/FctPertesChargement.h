#pragma once
// The blocks loads have had to drop since the program started (a type this
// program lacks): a document reads the count around the load of its file to
// tell whether its program is still its file's.
unsigned FctNbBlocsRetires();
