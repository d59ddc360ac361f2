/*
 * Builds the text of a small project file in memory and writes it to disk. Q1Fixture holds the
 * parts as plain strings, and Texte joins them in file order: version, identity, properties, pages
 * with their lines, blocks, print fields. A test changes a member first and then calls Ecrire,
 * which builds the text afresh from the members as they are at that moment. No string is escaped
 * or checked on the way, which lets a test put malformed text in place.
 */
#pragma once
// A small previous-generation project (".qrn") written from the format: the
// tests change its parts to make the damaged files they need.
#include <fstream>
#include <string>
#include <vector>

namespace q1test {

struct Q1Page {
    std::string numero = "0";
    // Four lines: comment line and value line of each.
    std::vector<std::string> commentaires = {"<Comment>Start&amp;stop</Comment>", "<Comment/>", "<Comment/>",
                                             "<Comment/>"};
    std::vector<std::string> valeurs = {"I1  i2--TT1", "I1i2   ", "M1--  SQ1", "           "};
    std::string liens = "8&gt;?";
};

struct Q1Fixture {
    // A whole element, indentation included, so a test can replace or drop the tag as well as the
    // number.
    std::string version = "  <FileVersion>7</FileVersion>";
    // The numbers of the four lines of each page; none: 1 to 4.
    std::vector<std::string> numeros;
    std::string reference = "QR1-12TDD,B";
    std::vector<Q1Page> pages = {Q1Page{}};
    std::string blocs =
        "<Bloc_Properties>\r\n"
        "<Timers>\r\n"
        "<T1>\r\n"
        "<Comment>Pump delay</Comment>\r\n"
        "<Value>01031234</Value>\r\n"
        "<Remanent>1</Remanent>\r\n"
        "</T1>\r\n"
        "</Timers>\r\n"
        "<Inputs>\r\n"
        "<I3>\r\n"
        "<Comment>Door\r\n"
        "switch</Comment>\r\n"
        "<Value>0</Value>\r\n"
        "</I3>\r\n"
        "</Inputs>\r\n"
        "</Bloc_Properties>\r\n";

    std::string Texte() const
    {
        std::string t = "<?xml version=\"1.0\"?>\r\n<Quarn>\r\n" + version + "\r\n<Header/>\r\n";
        t += "<Module_Identity>\r\n<Reference>" + reference + "</Reference>\r\n<Serial>1</Serial>\r\n"
             "</Module_Identity>\r\n";
        t += "<Module_Properties>\r\n<Filter>1</Filter>\r\n<Lock>0</Lock>\r\n<Watchdog>0</Watchdog>\r\n"
             "<Cycle>2</Cycle>\r\n<Dates>3</Dates>\r\n<Extra>0</Extra>\r\n</Module_Properties>\r\n";
        t += "<Program pageCount='" + std::to_string(pages.size()) + "'>\r\n";
        for (const Q1Page& page : pages) {
            t += "<page No='" + page.numero + "'>\r\n";
            // The values decide how many lines a page gets; commentaires must hold at least as
            // many entries, since it is read at the same index.
            for (size_t i = 0; i < page.valeurs.size(); ++i) {
                // With numeros = {"7"} the lines are numbered 7, 2, 3, 4: positions past its end
                // fall back to i + 1.
                const std::string numero = i < numeros.size() ? numeros[i] : std::to_string(i + 1);
                t += "<line No='" + numero + "'>\r\n" + page.commentaires[i] + "\r\n<Value>" +
                     page.valeurs[i] + "</Value>\r\n</line>\r\n";
            }
            t += "<links>" + page.liens + "</links>\r\n</page>\r\n";
        }
        t += "</Program>\r\n" + blocs;
        t += "<PrintInfo>\r\n";
        const char* impression[] = {"Author", "Company", "Site", "Date", "Project title", "Footer",
                                    "Header", "Print title", "Extra", "2", "1"};
        for (const char* champ : impression) {
            t += std::string("<Field>") + champ + "</Field>\r\n";
        }
        t += "</PrintInfo>\r\n</Quarn>\r\n";
        return t;
    }

    void Ecrire(const std::string& path) const
    {
        // Binary mode keeps each \r\n as written; text mode on Windows would turn it into \r\r\n.
        std::ofstream(path, std::ios::binary) << Texte();
    }
};

} // namespace q1test
