// A pass that tells every block of a program to draw its live values again
// (the document's refresh after a cycle). While one runs, a link whose
// colour changed need not tell its destination block on its own: that block
// is told in the same pass.
#pragma once

class CFctPasseGraphiques {
public:
    CFctPasseGraphiques();
    ~CFctPasseGraphiques();
    CFctPasseGraphiques(const CFctPasseGraphiques&) = delete;
    CFctPasseGraphiques& operator=(const CFctPasseGraphiques&) = delete;

    // Whether such a pass is running.
    static bool EnCours();
};
