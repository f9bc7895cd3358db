// The main form: a picture over the whole window and the column of buttons
// that open every function. Its first activation loads the archives.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
struct form_set;
struct program_state;

class Tmenusovelo : public QWidget {
    Q_OBJECT
public:
    Tmenusovelo(program_state& state, form_set& forms);

    QLabel* Image1;
    QPushButton* BitBtn2; // "&Immissione dati"
    QPushButton* BitBtn3; // "&Archivio canne fumarie"
    QPushButton* BitBtn6; // "&Canne rettangolari archivio"
    QPushButton* BitBtn4; // "&Discontinuità archivio"
    QPushButton* BitBtn5; // "&Dati climatici archivio"
    QPushButton* BitBtn7; // "GRAFICI"
    QPushButton* BitBtn1; // "&USCITA"

    // Runs start_up the first time the form becomes active, never again.
    void inizia();
    void finisci();

    void vai_immissione();
    void vai_disc_canna();
    void vai_canne_rett();
    void vai_disc_camino();
    void vai_temperatura();
    void vai_grafico_portata();

protected:
    bool event(QEvent* e) override;

private:
    void start_up();
    void fit_frame();
    void lay_out(int width, int height);

    program_state& state_;
    form_set& forms_;
    bool started_ = false;
    bool framed_ = false; // sized with the window manager's frame known
};
