// Test model builder: definition records and linked exchange records.
#include "ModelBuilder.h"

#include <array>
#include <cstring>
#include <stdexcept>

namespace modelbuilder {
namespace {

// Clearing the array and copying at most N - 1 characters keeps the label terminated. Longer text
// is cut, and the bytes after a short one are all 0.
template <size_t N> void CopyLabel(char (&target)[N], const std::string& text) {
    std::memset(target, 0, N);
    std::strncpy(target, text.c_str(), N - 1);
}

} // namespace

std::unique_ptr<SDefFonction> MakeDefinition(const TypeSpec& type) {
    auto def = std::make_unique<SDefFonction>();
    // What is not set below stays 0. That includes codeGenA and codeGenB, so blocks added from a
    // TypeSpec carry 0 in both.
    std::memset(def.get(), 0, sizeof *def);
    CopyLabel(def->nom, type.name);
    def->typeId = type.id;
    def->valeurInit = type.initialValue;
    // The counts are narrowed to the record's field widths, and the copy loops below run over the
    // whole vectors. A TypeSpec must therefore fit the record's fixed arrays.
    def->nbEntrees = uint8_t(type.inputs.size());
    def->nbSorties = uint8_t(type.outputs.size());
    def->nbOperandes = uint8_t(type.operands.size());
    def->nbParams = uint16_t(type.params.size());
    def->nbVarInternes = uint8_t(type.ivs.size());
    // Every slot is named "NULL" first and the used ones are overwritten afterwards, so these
    // loops must stay ahead of the copying.
    for (auto& p : def->entrees) CopyLabel(p.label, "NULL");
    for (auto& p : def->sorties) CopyLabel(p.label, "NULL");
    for (auto& p : def->operandes) CopyLabel(p.label, "NULL");
    for (auto& p : def->params) CopyLabel(p.label, "NULL");
    for (auto& p : def->varInternes) CopyLabel(p.label, "NULL");
    // Serves the three lists that share the SDefPin layout. Outputs and internal variables have
    // further fields and get their own loops.
    auto pins = [](SDefPin* target, const std::vector<PinSpec>& specs) {
        for (size_t i = 0; i < specs.size(); ++i) {
            CopyLabel(target[i].label, specs[i].label);
            target[i].typeDonnee = specs[i].code;
            target[i].valeur = specs[i].value;
        }
    };
    pins(def->entrees, type.inputs);
    pins(def->operandes, type.operands);
    pins(def->params, type.params);
    for (size_t i = 0; i < type.outputs.size(); ++i) {
        const PinSpec& s = type.outputs[i];
        CopyLabel(def->sorties[i].label, s.label);
        def->sorties[i].typeDonnee = s.code;
        def->sorties[i].valeurInit = s.value;
        def->sorties[i].numParamRecup = s.retention;
        def->sorties[i].numEntreeLien = s.link;
    }
    for (size_t i = 0; i < type.ivs.size(); ++i) {
        const PinSpec& s = type.ivs[i];
        CopyLabel(def->varInternes[i].label, s.label);
        def->varInternes[i].typeDonnee = s.code;
        def->varInternes[i].valeurInit = s.value;
        // Only 8 bits are kept here and for the link: the "none" link 255 fits, but 256 would turn
        // into 0.
        def->varInternes[i].numParamRecup = uint8_t(s.retention);
        def->varInternes[i].numEntreeLien = uint8_t(s.link);
    }
    def->integre = 1;
    def->blocSortie = type.outputBlock;
    return def;
}

void DescribeSmallModule(SDescModule& desc, uint8_t code) {
    // Capacities not listed below remain 0, so a test that needs another resource must set it
    // after this call.
    std::memset(&desc, 0, sizeof desc);
    desc.code = code;
    desc.parametres = {8192, 1};
    desc.viBit = {256, 1};
    desc.viByte = {256, 1};
    desc.sortiesBit = {512, 1};
    desc.sortiesByte = {256, 1};
    // This and the next size equal the room that SimModule's SetProgram and SetInit allow, 8192
    // and 16384 bytes.
    desc.programmeByte = 8192;
    desc.programmeInitByte = 16384;
    desc.tailleFlash = 256;
    desc.nbSlotsMetier = 8;
    desc.cycleTotal = 10;
}

// make_unique value-initialises the model, so the function slots start out null, which Add takes
// to mean free.
ModelBuilder::ModelBuilder() : m_model(std::make_unique<SModeleProgramme>()) {}

// The blocks keep the returned pointer. A deque does not move its elements when it grows at the
// end, so earlier labels stay where they are; a vector could relocate them. The link records are
// held in deques for the same reason.
char* ModelBuilder::Label(const char* text) {
    auto& label = m_labels.emplace_back();
    label.fill(0);
    std::strncpy(label.data(), text, label.size() - 1);
    return label.data();
}

SLienParam* ModelBuilder::NewParam(uint32_t value) {
    SLienParam& p = m_paramLinks.emplace_back();
    p.valeur = value;
    return &p;
}

// The definition is a temporary that ends with this statement. That works because the other Add
// copies its labels and values into storage of the builder.
int ModelBuilder::Add(const TypeSpec& type, uint16_t number, int slot) {
    return Add(*MakeDefinition(type), number, slot);
}

int ModelBuilder::Add(const SDefFonction& def, uint16_t number, int slot) {
    // Any negative slot asks for the first free one: with 0 and 1 taken, the search stops at 2. In
    // a full model it stops at MODELE_NB_FONCTIONS, which the next test refuses.
    if (slot < 0) {
        for (slot = 0; slot < MODELE_NB_FONCTIONS && m_model->fonctions[slot]; ++slot) {
        }
    }
    // One test covers a full model, a slot past the end and an occupied slot. The range comparison
    // must come first, as it guards the array access. Nothing has been created yet when this
    // throws.
    if (slot >= MODELE_NB_FONCTIONS || m_model->fonctions[slot])
        throw std::out_of_range("no free slot for the block");
    auto block = std::make_unique<SFctCompil>();
    block->numero = number;
    block->typeId = def.typeId;
    block->nbEntrees = def.nbEntrees;
    block->nbSorties = def.nbSorties;
    block->nbOperandes = def.nbOperandes;
    block->nbParams = def.nbParams;
    block->codeGenA = def.codeGenA;
    block->codeGenB = def.codeGenB;
    block->blocSortie = def.blocSortie;
    // Each pin gets a link record of its own, value-initialised and so not yet connected. Link and
    // LinkOperand fill these records in later.
    for (int i = 0; i < def.nbEntrees; ++i)
        block->entrees[i] = {Label(def.entrees[i].label), def.entrees[i].typeDonnee, 0,
                             &m_inputLinks.emplace_back()};
    for (int i = 0; i < def.nbSorties; ++i)
        block->sorties[i] = {Label(def.sorties[i].label), def.sorties[i].typeDonnee, 0,
                             &m_outputLinks.emplace_back()};
    for (int i = 0; i < def.nbOperandes; ++i) {
        SLienOperande& lien = m_operandLinks.emplace_back();
        // The value lives in the link record and not in the block's operand entry, so SetOperand
        // changes it there. Parameters work the same way through NewParam.
        lien.valeur = def.operandes[i].valeur;
        block->operandes[i] = {Label(def.operandes[i].label), def.operandes[i].typeDonnee, 0, &lien};
    }
    for (int i = 0; i < def.nbParams; ++i)
        block->params[i] = {Label(def.params[i].label), def.params[i].typeDonnee, 0,
                            NewParam(def.params[i].valeur)};
    // The model holds a plain pointer while m_blocks owns the block. Moving the unique_ptr does
    // not move the block, so the pointer stays good for the builder's lifetime.
    m_model->fonctions[slot] = block.get();
    m_blocks.push_back(std::move(block));
    return slot;
}

// Records the connection at both ends. An output can feed several inputs, the first at liens[0]
// and the second at liens[1], while an input holds one source output. The caller must keep within
// the size of liens and connect an input only once, since an earlier output's entry is not
// removed.
void ModelBuilder::Link(int src, int output, int to, int input) {
    SLienSortie& out = OutputLink(src, output);
    SLienEntree& in = InputLink(to, input);
    out.liens[out.nbLiens++] = &in;
    in.sortie = &out;
}

void ModelBuilder::LinkOperand(int src, int operand, int to, int input) {
    SLienOperande& op = OperandLink(src, operand);
    SLienEntree& in = InputLink(to, input);
    op.liens[op.nbLiens++] = &in;
    // An operand source has its own field, so the input's sortie pointer is left alone.
    in.operande = &op;
}

void ModelBuilder::SetParam(int slot, int index, uint32_t value) { ParamLink(slot, index).valeur = value; }

void ModelBuilder::SetOperand(int slot, int index, uint32_t value) { OperandLink(slot, index).valeur = value; }

// Replaces the parameters taken from the definition with fresh records. A reference taken earlier
// through ParamLink still points to the old record, which stays in the deque but no longer belongs
// to the block.
void ModelBuilder::SetOwnParams(int slot, const std::vector<std::pair<uint32_t, uint32_t>>& codesAndValues) {
    SFctCompil& b = Block(slot);
    b.nbParams = uint16_t(codesAndValues.size());
    for (size_t i = 0; i < codesAndValues.size(); ++i) {
        // Labels count from 1: index 0 becomes "P1".
        std::string name = "P";
        name += std::to_string(i + 1);
        b.params[i] = {Label(name.c_str()), codesAndValues[i].first, 0, NewParam(codesAndValues[i].second)};
    }
}

} // namespace modelbuilder
