/*
 * Keeps registered modules, extensions and performance tables in public maps, so that a test can
 * look at them directly. Add commands copy the caller's structure into a map, which owns the copy;
 * for modules, the read and remove commands work on that same map. Commands a method does not
 * handle return LOGICDEFS_REFUS, and two flags make additions fail on demand.
 */
#pragma once
// Helpers of the device model's tests: an in-memory logic model that records
// what is registered, and access to the test data folder.
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "core/DevModeleLogique.h"

class FakeModeleLogique : public IDevModeleLogique {
public:
    uint32_t ModeleQ2(uint32_t commande, uint8_t code, SDescModule* desc) override
    {
        switch (commande) {
        case LOGICDEFS_CMD_AJOUT_MODULE:
            if (refuseModules) return LOGICDEFS_REFUS;
            // Adding a known code replaces its block but still counts: two additions of code 12
            // leave one entry and raise ajoutsModules by 2.
            modules[static_cast<uint16_t>(desc->code)] = std::make_unique<SDescModule>(*desc);
            ++ajoutsModules;
            return LOGICDEFS_OK;
        case LOGICDEFS_CMD_RETRAIT_MODULE:
            return modules.erase(code) ? LOGICDEFS_OK : LOGICDEFS_MODULE_INCONNU;
        case LOGICDEFS_CMD_LECTURE_MODULE: {
            auto it = modules.find(code);
            if (it == modules.end()) return LOGICDEFS_MODULE_INCONNU;
            std::memcpy(desc, it->second.get(), sizeof(SDescModule));
            return LOGICDEFS_OK;
        }
        default:
            return LOGICDEFS_REFUS;
        }
    }
    uint32_t ModeleX(uint32_t commande, uint8_t, uint8_t, SDescExtension* desc) override
    {
        if (commande != LOGICDEFS_CMD_AJOUT_EXTENSION) return LOGICDEFS_REFUS;
        // The key comes from the descriptor itself; the type and code arguments are ignored.
        extensions[{static_cast<uint8_t>(desc->typeCatalogue), desc->code}] = std::make_unique<SDescExtension>(*desc);
        return LOGICDEFS_OK;
    }
    uint32_t ModelePerf(uint32_t commande, uint16_t, uint8_t cle, SPerformances* perf, SPerformanceEntree*) override
    {
        // Unlike a module, a table whose key is already present is refused, not replaced.
        if (commande != LOGICDEFS_CMD_AJOUT_PERF || refusePerf || performances.count(cle)) return LOGICDEFS_REFUS;
        performances[cle] = std::make_unique<SPerformances>(*perf);
        return LOGICDEFS_OK;
    }
    // Hands back the former setting so that a caller can restore it.
    bool SetReportErrors(bool report) override
    {
        bool previous = m_bReport;
        m_bReport = report;
        return previous;
    }

    std::map<uint16_t, std::unique_ptr<SDescModule>> modules;
    std::map<std::pair<uint8_t, uint8_t>, std::unique_ptr<SDescExtension>> extensions;
    std::map<uint8_t, std::unique_ptr<SPerformances>> performances;
    int ajoutsModules = 0;
    // Blocks additions only; reading and removing modules still work.
    bool refuseModules = false;
    bool refusePerf = false;

private:
    bool m_bReport = true;
};

inline std::string DevTestData(const std::string& name)
{
    return std::string(QUARN_SOURCE_DIR) + "/core/tests/data/" + name;
}
