// The fake module's calls for tests written in C.
#include "fakemodule/FakeModuleC.h"

#include <cstring>
#include <exception>

#include "fakemodule/FakeModulePty.h"

// Wraps a FakeModulePty in an opaque handle, so that C code can own a served module and reach its
// memory, faults and log through plain functions. Each call but the port name and the open and
// close pair goes through Module(), whose methods lock against the serving thread. The handle
// comes from fakemodule_ouvrir and must be given back once to fakemodule_fermer, which joins that
// thread.
struct FakeModuleC {
    testsupport::FakeModulePty pty;
};

extern "C" {

FakeModuleC* fakemodule_ouvrir(void)
{
    try {
        return new FakeModuleC;
    } catch (const std::exception&) {
        return nullptr;
    }
}

void fakemodule_fermer(FakeModuleC* m) { delete m; }

// The text belongs to the module and must not be used after fakemodule_fermer.
const char* fakemodule_port(const FakeModuleC* m) { return m->pty.PortName().c_str(); }

uint8_t fakemodule_octet(const FakeModuleC* m, uint32_t adresse)
{
    return const_cast<FakeModuleC*>(m)->pty.Module().Byte(adresse);
}

void fakemodule_ecrire_octet(FakeModuleC* m, uint32_t adresse, uint8_t valeur)
{
    m->pty.Module().SetByte(adresse, valeur);
}

void fakemodule_identification(FakeModuleC* m, uint16_t zone1, uint16_t zone3, uint16_t zone4)
{
    m->pty.Module().SetIdentification(zone1, zone3, zone4);
}

void fakemodule_defaut_apres(FakeModuleC* m, size_t servies, int defaut)
{
    m->pty.Module().PushFaultAfter(servies, static_cast<testsupport::Fault>(defaut));
}

size_t fakemodule_nb_requetes(const FakeModuleC* m)
{
    return const_cast<FakeModuleC*>(m)->pty.Module().Requests().size();
}

void fakemodule_requete(const FakeModuleC* m, size_t i, uint8_t* fonction, uint32_t* adresse, uint8_t* nombre)
{
    const auto requetes = const_cast<FakeModuleC*>(m)->pty.Module().Requests();
    // An index past the end of the log yields a default request instead of an error.
    const testsupport::ModuleRequest r = i < requetes.size() ? requetes[i] : testsupport::ModuleRequest{};
    *fonction = r.function;
    *adresse = r.address;
    *nombre = r.count;
}

void fakemodule_trame(const FakeModuleC* m, size_t i, char* trame, size_t taille)
{
    const auto requetes = const_cast<FakeModuleC*>(m)->pty.Module().Requests();
    // Must come before taille - 1, which would wrap for 0. With a taille of 8, an 11-character
    // frame is cut to 7 characters and the NUL.
    if (taille == 0)
        return;
    const std::string t = i < requetes.size() ? requetes[i].frame : std::string();
    const size_t n = t.size() < taille - 1 ? t.size() : taille - 1;
    std::memcpy(trame, t.data(), n);
    trame[n] = '\0';
}

void fakemodule_effacer_requetes(FakeModuleC* m) { m->pty.Module().ClearRequests(); }

} // extern "C"
