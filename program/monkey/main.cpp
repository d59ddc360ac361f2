// The random-command driver. Given a time or a list of seeds, it plays each
// seed's steps in a child process of its own (so that a crash or a hang is
// seen, not suffered), and for a seed that fails it looks for the shortest
// step list that still fails the same way, by playing subsets of the steps
// in fresh children.
//
//   quarn_monkey --seconds S [--seed N] [--steps K]  seeds N, N+1... for S seconds
//   quarn_monkey --seeds 1,2,3 [--steps K]           exactly these seeds
//   quarn_monkey --replay FILE                       one step list, played once
//
// A fake module on a pseudo-terminal answers the module commands, as the
// module of the active project; --no-module runs with none and leaves those
// commands out (each would wait for the link's time-outs).
//
// Every step is timed by a heartbeat of the event loop: a step during which
// the loop left it waiting more than 250 ms (1 s in the sanitizer build;
// --latency-ms N) fails its seed, as a window that stops answering;
// --latency-report-only tells those steps without failing. A gap counts the
// time the user-interface thread ran or waited in the program, not the time
// a loaded machine kept it waiting for a processor. The longest gap seen is
// printed before the last line.
//
// The last line it prints is "monkey: N steps, M seeds, K failures"; it
// exits non-zero when a seed failed.
#include "Pas.h"
#include "Singe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Horloge = std::chrono::steady_clock;

namespace {

// A child whose journal gains no step for this long is stuck.
int DelaiBlocage()
{
    const char* valeur = std::getenv("MONKEY_HANG_SECONDS");
    return valeur ? std::max(10, std::atoi(valeur)) : 150;
}

struct SResultat {
    bool ok = true;
    // The child's longest event-loop gap, in ms, and where (-1: none told).
    long ecart = -1;
    std::string ecartOu;
    // The failure's kind, the same from one run of the same fault to another.
    std::string signature;
    // The steps the child began.
    std::vector<SPas> pas;
    std::string sortie;
};

std::string LireFichier(const fs::path& chemin)
{
    std::ifstream in(chemin, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The kind of a failure from what the child printed and how it ended.
std::string Signature(const std::string& sortie, int statut)
{
    const auto ligne = sortie.find(kPrefixeEchec);
    if (ligne != std::string::npos) {
        const size_t debut = ligne + std::strlen(kPrefixeEchec);
        const size_t fin = sortie.find_first_of("\n", debut);
        std::string texte = sortie.substr(debut, fin - debut);
        return texte.substr(0, texte.find(" - "));
    }
    for (const char* sanitizer : {"AddressSanitizer: ", "LeakSanitizer: ", "runtime error: "}) {
        const auto pos = sortie.find(sanitizer);
        if (pos != std::string::npos) {
            const size_t fin = sortie.find_first_of(" \n", pos + std::strlen(sanitizer));
            return sortie.substr(pos, fin - pos);
        }
    }
    if (WIFSIGNALED(statut))
        return std::string("signal ") + strsignal(WTERMSIG(statut));
    if (sortie.find("[  FAILED  ]") != std::string::npos)
        return "test failure";
    return "exit " + std::to_string(WEXITSTATUS(statut));
}

// Plays a step list (a seed's, or a file's) in a child process.
SResultat JouerEnfant(const std::vector<std::string>& args, const fs::path& journal, const fs::path& sortie)
{
    SResultat resultat;
    fs::remove(journal);
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int fd = open(sortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        std::vector<std::string> tous = {"/proc/self/exe"};
        tous.insert(tous.end(), args.begin(), args.end());
        tous.push_back("--journal");
        tous.push_back(journal.string());
        std::vector<char*> argv;
        for (std::string& a : tous)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    int statut = 0;
    auto dernier = Horloge::now();
    uintmax_t taille = 0;
    bool bloque = false;
    while (waitpid(pid, &statut, WNOHANG) == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::error_code erreur;
        const uintmax_t t = fs::file_size(journal, erreur);
        if (!erreur && t != taille) {
            taille = t;
            dernier = Horloge::now();
        } else if (Horloge::now() - dernier > std::chrono::seconds(DelaiBlocage())) {
            bloque = true;
            kill(pid, SIGKILL);
        }
    }
    resultat.pas = LireJournal(journal.string());
    resultat.sortie = LireFichier(sortie);
    if (const auto pos = resultat.sortie.rfind(kPrefixeEcart); pos != std::string::npos) {
        const size_t debut = pos + std::strlen(kPrefixeEcart);
        const size_t fin = resultat.sortie.find('\n', debut);
        resultat.ecartOu = resultat.sortie.substr(debut, fin == std::string::npos ? fin : fin - debut);
        resultat.ecart = std::atol(resultat.ecartOu.c_str());
    }
    resultat.ok = !bloque && WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
    if (!resultat.ok)
        resultat.signature = bloque ? "hang" : Signature(resultat.sortie, statut);
    return resultat;
}

class CDriver {
public:
    // options: the child's options that every child gets (the module, the
    // latency).
    CDriver(fs::path dossier, std::vector<std::string> options)
        : m_Dossier(std::move(dossier)), m_Options(std::move(options))
    {
        fs::create_directories(m_Dossier);
    }

    // One seed; on a failure, the shortest list found before the deadline.
    bool JouerGraine(uint64_t graine, int nombrePas, Horloge::time_point limiteReduction)
    {
        const auto debut = Horloge::now();
        std::vector<std::string> args = {"--play", std::to_string(graine), std::to_string(nombrePas)};
        args.insert(args.end(), m_Options.begin(), m_Options.end());
        const SResultat r = JouerEnfant(args, m_Dossier / "journal.txt", m_Dossier / "sortie.txt");
        m_nPas += static_cast<long>(r.pas.size());
        ++m_nGraines;
        if (r.ecart > m_nEcart) {
            m_nEcart = r.ecart;
            m_strEcart = "seed " + std::to_string(graine) + ", " + r.ecartOu;
        }
        const double secondes = std::chrono::duration<double>(Horloge::now() - debut).count();
        if (r.ok) {
            std::cout << "monkey: seed " << graine << ": " << r.pas.size() << " steps, no failure (" << secondes
                      << " s)" << std::endl;
            return true;
        }
        ++m_nEchecs;
        std::cout << "monkey: seed " << graine << " FAILED at step " << r.pas.size() - 1 << ": " << r.signature
                  << std::endl;
        const fs::path sortieGraine = m_Dossier / ("seed-" + std::to_string(graine) + ".out");
        fs::copy_file(m_Dossier / "sortie.txt", sortieGraine, fs::copy_options::overwrite_existing);
        std::vector<SPas> pas = r.pas;
        std::string sortie = r.sortie;
        Reduire(pas, sortie, r.signature, limiteReduction);
        const fs::path liste = m_Dossier / ("seed-" + std::to_string(graine) + ".steps");
        {
            std::ofstream out(liste);
            out << "# seed " << graine << ": " << r.signature << "\n";
            for (const SPas& p : pas)
                out << p.Texte() << "\n";
        }
        std::cout << "monkey: seed " << graine << ": shortest failing step list (" << pas.size() << " of "
                  << r.pas.size() << " steps), in " << liste.string() << ":" << std::endl;
        for (const SPas& p : pas)
            std::cout << "  " << p.Texte() << std::endl;
        std::cout << "monkey: what the shortest list printed (tail):" << std::endl << Queue(sortie, 60);
        std::cout << "monkey: the whole run's output: " << sortieGraine.string() << std::endl;
        return false;
    }

    long Pas() const { return m_nPas; }
    // The longest event-loop gap of the seeds played, and where.
    long Ecart() const { return m_nEcart; }
    const std::string& EcartOu() const { return m_strEcart; }
    int Graines() const { return m_nGraines; }
    int Echecs() const { return m_nEchecs; }

private:
    static std::string Queue(const std::string& texte, int lignes)
    {
        size_t pos = texte.size();
        for (int i = 0; i <= lignes && pos > 0; ++i)
            pos = texte.rfind('\n', pos - 1);
        return pos == std::string::npos ? texte : texte.substr(pos + 1);
    }

    bool EchoueEncore(std::vector<SPas>& pas, std::string& sortie, const std::string& signature)
    {
        const fs::path fichier = m_Dossier / "essai.steps";
        {
            std::ofstream out(fichier);
            for (const SPas& p : pas)
                out << p.Texte() << "\n";
        }
        std::vector<std::string> args = {"--replay", fichier.string()};
        args.insert(args.end(), m_Options.begin(), m_Options.end());
        const SResultat r = JouerEnfant(args, m_Dossier / "essai-journal.txt", m_Dossier / "essai-sortie.txt");
        if (r.ok || r.signature != signature)
            return false;
        // The steps after the failing one played no part.
        pas = r.pas;
        sortie = r.sortie;
        return true;
    }

    // Removes chunks of steps, halving their size, as long as the rest
    // fails the same way.
    void Reduire(std::vector<SPas>& pas, std::string& sortie, const std::string& signature, Horloge::time_point limite)
    {
        // The steps played again alone must fail first: a failure that needs
        // the timing of the first run is kept whole.
        std::vector<SPas> essai = pas;
        if (!EchoueEncore(essai, sortie, signature)) {
            std::cout << "monkey: the steps played again do not fail the same way; list kept whole" << std::endl;
            return;
        }
        pas = essai;
        size_t morceaux = 2;
        while (pas.size() >= 2 && Horloge::now() < limite) {
            const size_t taille = (pas.size() + morceaux - 1) / morceaux;
            bool reduit = false;
            // The last step is the one that fails: chunks end before it.
            for (size_t debut = 0; debut + 1 < pas.size() && Horloge::now() < limite; debut += taille) {
                essai.assign(pas.begin(), pas.begin() + static_cast<long>(debut));
                const size_t fin = std::min(debut + taille, pas.size() - 1);
                essai.insert(essai.end(), pas.begin() + static_cast<long>(fin), pas.end());
                if (EchoueEncore(essai, sortie, signature)) {
                    pas = essai;
                    morceaux = std::max<size_t>(morceaux - 1, 2);
                    reduit = true;
                    break;
                }
            }
            if (!reduit) {
                if (taille <= 1)
                    break;
                morceaux = std::min(morceaux * 2, pas.size());
            }
        }
    }

    fs::path m_Dossier;
    std::vector<std::string> m_Options;
    long m_nPas = 0;
    long m_nEcart = -1;
    std::string m_strEcart;
    int m_nGraines = 0;
    int m_nEchecs = 0;
};

fs::path DossierTravail()
{
    if (const char* dossier = std::getenv("MONKEY_DIR"))
        return dossier;
    // Beside the test programs: <build>/monkey.
    std::error_code erreur;
    const fs::path programme = fs::read_symlink("/proc/self/exe", erreur);
    return erreur ? fs::temp_directory_path() / "quarn-monkey" : programme.parent_path().parent_path() / "monkey";
}

int Usage()
{
    std::cerr << "usage: quarn_monkey --seconds S [--seed N] [--steps K] | --seeds N,M,... [--steps K] | --replay FILE"
                 " [--no-module] [--latency-ms N] [--latency-report-only]"
              << std::endl;
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    auto valeur = [&](const std::string& nom) -> std::optional<std::string> {
        for (size_t i = 0; i + 1 < args.size(); ++i)
            if (args[i] == nom)
                return args[i + 1];
        return std::nullopt;
    };

    // A child: plays one step list in this process, as a test.
    const auto rejouer = valeur("--replay");
    const bool enfant = !args.empty() && args[0] == "--play" && args.size() >= 3;
    if (enfant || (rejouer && valeur("--journal"))) {
        SConfigJeu& config = ConfigJeu();
        if (enfant) {
            config.graine = std::stoull(args[1]);
            config.nombrePas = std::stoi(args[2]);
        } else
            config.rejouer = *rejouer;
        config.journal = valeur("--journal").value_or("");
        config.sansModule = std::find(args.begin(), args.end(), "--no-module") != args.end();
        config.latenceSignaleeSeulement = std::find(args.begin(), args.end(), "--latency-report-only") != args.end();
        if (const auto ms = valeur("--latency-ms"))
            config.latenceMaxMs = std::stoi(*ms);
        int gargc = 1;
        char* gargv[] = {argv[0], nullptr};
        ::testing::InitGoogleTest(&gargc, gargv);
        ::testing::GTEST_FLAG(filter) = "Singe.*";
        return RUN_ALL_TESTS();
    }

    std::vector<std::string> options;
    for (const char* option : {"--no-module", "--latency-report-only"})
        if (std::find(args.begin(), args.end(), option) != args.end())
            options.push_back(option);
    if (const auto ms = valeur("--latency-ms")) {
        options.push_back("--latency-ms");
        options.push_back(*ms);
    }
    CDriver driver(DossierTravail(), options);
    const int nombrePas = std::stoi(valeur("--steps").value_or("300"));
    if (rejouer) {
        std::vector<std::string> enfant = {"--replay", fs::absolute(*rejouer).string()};
        enfant.insert(enfant.end(), options.begin(), options.end());
        const SResultat r = JouerEnfant(enfant, DossierTravail() / "journal.txt", DossierTravail() / "sortie.txt");
        std::cout << r.sortie;
        std::cout << "monkey: " << r.pas.size() << " steps, 1 seeds, " << (r.ok ? 0 : 1) << " failures"
                  << (r.ok ? "" : " (" + r.signature + ")") << std::endl;
        return r.ok ? 0 : 1;
    }
    if (const auto graines = valeur("--seeds")) {
        // A fixed set: every seed played, a failure shrunk for three minutes.
        std::stringstream liste(*graines);
        for (std::string g; std::getline(liste, g, ',');)
            if (!g.empty())
                driver.JouerGraine(std::stoull(g), nombrePas, Horloge::now() + std::chrono::seconds(180));
    } else if (const auto secondes = valeur("--seconds")) {
        const auto fin = Horloge::now() + std::chrono::seconds(std::stoi(*secondes));
        uint64_t graine = valeur("--seed") ? std::stoull(*valeur("--seed"))
                                           : static_cast<uint64_t>(std::time(nullptr)) % 1000000;
        // Seeds follow each other until the time is spent; a failure's
        // shrinking takes at most a third of the time asked, and at least
        // a minute.
        const auto reduction = std::max<Horloge::duration>(std::chrono::seconds(60),
            std::chrono::seconds(std::stoi(*secondes)) / 3);
        do
            driver.JouerGraine(graine++, nombrePas, Horloge::now() + reduction);
        while (Horloge::now() < fin);
    } else
        return Usage();
    if (driver.Ecart() >= 0)
        std::cout << "monkey: longest event-loop gap " << driver.Ecart() << " ms (" << driver.EcartOu() << ")"
                  << std::endl;
    std::cout << "monkey: " << driver.Pas() << " steps, " << driver.Graines() << " seeds, " << driver.Echecs()
              << " failures" << std::endl;
    return driver.Echecs() == 0 ? 0 : 1;
}
