#pragma once
// The host's "Instruments" panel over the device library's simulator: plugs simulated handheld
// spectrophotometers in and out, puts them on the calibration plate, chooses the sample under the
// aperture (by Lab, by a colour picked on screen or from stored reflectances), presses the
// instrument's button, changes the head of a PLUS, injects an error code and lets the instrument
// vanish in the middle of its next command. Chart readers (the Tabula tables and the Strator) get
// a small chart laid on the table or fed into the reader, and the table's head is moved by hand.
// It shows each instrument's state, and that of the real instruments driven through spotread.

#include <QColor>
#include <QDockWidget>
#include <QMap>
#include <QString>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;
class QWidget;
class SpotreadInstruments;

class InstrumentsPanel : public QDockWidget
{
    Q_OBJECT
public:
    explicit InstrumentsPanel(QWidget* parent = nullptr);
    ~InstrumentsPanel() override;

    // A simulated model by its command-line name ("vireo3", "vireo3-plus", "vireo3-plus-m3",
    // "vireo-gen2", "pocketa", "tabula", "tabula3", "tabula3-plus", "strator"); false for another name.
    static bool modelForName(const QString& name, int* family, int* variant);
    static QStringList modelNames();

    // Plugs in a simulated instrument; its id, or a negative simulator code (reported in the panel).
    int attach(int family, int variant);
    // The instrument chosen in the list, 0 when none.
    int selectedInstrument() const;
    // The sample swatch the panel last chose for an instrument.
    QColor sampleColor(int instrument) const { return m_samples.value(instrument).color; }
    // The panel's last report ("" when the last action succeeded).
    QString report() const;
    // The real instruments driven through spotread (shown while there is one).
    SpotreadInstruments* spotreadInstruments() const { return m_spotread; }

    // The stored reflectances (36 samples, 380 nm to 730 nm in 10 nm steps), by name.
    static QStringList storedSpectrumNames();
    static QVector<double> storedSpectrum(int index);

    // As narrow as its controls allow: the page beside it gets the rest of the window.
    QSize sizeHint() const override;

public slots:
    // Reads the instruments' states from the simulator and shows them.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Sample
    {
        QColor color;
        QString text;
    };

    void buildUi();
    void onAttach();
    void onDetach();
    void onPlateToggled(bool onPlate);
    void onSetLab();
    void onPickScreenColor();
    void onUseSpectrum();
    void onPressButton();
    void onChangeHead();
    void onInjectError();
    void onVanish();
    // Chart readers: lays the small chart on the table (or feeds it into the reader), takes it
    // out, moves the table's head.
    void onLayChart();
    void onRemoveChart();
    void onMoveHead();
    void setSampleLab(double l, double a, double b, const QString& text);
    void updateControls();
    // Shows the outcome of a simulator call; true for success.
    bool check(int result, const QString& action);

    QComboBox* m_model = nullptr;
    QListWidget* m_list = nullptr;
    QWidget* m_controls = nullptr;
    QCheckBox* m_onPlate = nullptr;
    QDoubleSpinBox* m_l = nullptr;
    QDoubleSpinBox* m_a = nullptr;
    QDoubleSpinBox* m_b = nullptr;
    QComboBox* m_spectrum = nullptr;
    QLabel* m_swatch = nullptr;
    QComboBox* m_head = nullptr;
    QPushButton* m_headButton = nullptr;
    QComboBox* m_errorCode = nullptr;
    QWidget* m_chartRow = nullptr;
    QWidget* m_headPosition = nullptr;
    QDoubleSpinBox* m_headX = nullptr;
    QDoubleSpinBox* m_headY = nullptr;
    QLabel* m_report = nullptr;
    SpotreadInstruments* m_spotread = nullptr;
    QTimer* m_poll = nullptr;
    QMap<int, Sample> m_samples;
    QString m_shownState;
};
