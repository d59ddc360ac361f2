#pragma once
// Exchange of numbers between a dialog's fields and its values, with the
// checks that keep the dialog open on a wrong entry, and the centring of a
// window on the screen. A field is found by its control id, given to the
// widget with SetControlId; its text is the widget's "text" property.
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <type_traits>

class QWidget;

enum : uint32_t {
    AFX_IDP_PARSE_INT = 61712,       // "Entrez un nombre entier."
    AFX_IDP_PARSE_INT_RANGE = 61714, // "... compris entre %1 et %2."
    IDS_NOMBRE_NON_NUL = 37072,      // "Tapez un nombre différent de 0."
};

void SetControlId(QWidget& control, int id);
// The descendant of dialog that carries id, or null.
QWidget* FindControl(const QWidget& dialog, int id);

// Thrown by CDataExchange::Fail; UpdateData catches it.
class CDataExchangeFailure : public std::exception {
public:
    const char* what() const noexcept override { return "dialog data exchange failed"; }
};

class CDataExchange {
public:
    CDataExchange(QWidget& dialog, bool saveAndValidate);

    QWidget& m_Dialog;
    const bool m_bSaveAndValidate;

    // The field of id, remembered as the one a failure puts the focus on.
    QWidget* PrepareCtrl(int id);
    // Puts the focus on the last prepared field (its text selected) and
    // throws CDataExchangeFailure.
    [[noreturn]] void Fail();

private:
    QWidget* m_pLastControl = nullptr;
};

// Runs exchange in the given direction; false when a check failed (the
// message has been shown and the focus is on the field).
bool UpdateData(QWidget& dialog, bool saveAndValidate, const std::function<void(CDataExchange&)>& exchange);

// Reading takes at most 31 characters of the field: an empty field keeps
// the value, else the text must read with format (ScanNumber) or message
// promptId is shown and the exchange fails. Writing sets the field to the
// value in decimal.
void DDX_TextWithFormat(CDataExchange& dx, int id, const char* format, uint32_t promptId, int64_t& value);

template <class T>
void DDX_TextWithFormat(CDataExchange& dx, int id, const char* format, uint32_t promptId, T& value)
{
    static_assert(std::is_integral_v<T>);
    int64_t wide = static_cast<int64_t>(value);
    DDX_TextWithFormat(dx, id, format, promptId, wide);
    value = static_cast<T>(wide);
}

// A signed integer field ("%d").
void DDX_TextInt(CDataExchange& dx, int id, int& value);
// The same field as the framework's own exchange reads it: an empty field
// is no integer either, and is refused with the integer prompt.
void DDX_TextIntNonVide(CDataExchange& dx, int id, int& value);

// When saving: message promptId with min and max (written with format, "%ld"
// or "%lu") in place of "%1" and "%2", then the exchange fails.
void DDV_FailMinMax(CDataExchange& dx, long min, long max, const char* format, uint32_t promptId);
// When saving: a value outside min..max fails as above; 0 shows 37072 and fails.
void DDV_MinMaxIntNonZero(CDataExchange& dx, int value, int min, int max);

// Moves window so that its centre is the primary screen's centre, its top
// left corner kept on the screen; its size stays.
void CenterWindowOnScreen(QWidget& window);
