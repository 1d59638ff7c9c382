#pragma once
#include "shell/framework/fabricacampos.h"
#include "shell/janelas/cadastropadrao.h"

#include <QHash>

class QCheckBox;
class QLabel;
class QPushButton;
class TREP_Horario;

// "Cadastro Horário": the schedule's name, the template periods, loads, night hours, header
// values and closing hour above one line per day kind, "Todos", "Horista", "Aplicar Horário"
// and the week's "CH/AN Total". Leaving a time of a day recomputes that day's loads.
class TFCadastroREP_Horario : public TFCadastroPadrao
{
    Q_OBJECT
public:
    explicit TFCadastroREP_Horario(TREP_Horario &modulo, QWidget *parent = nullptr);

    // The controls by column name.
    QHash<QString, TControleCampo> Campos;
    QCheckBox *dbchkTodos = nullptr;
    QPushButton *BtnAplicarHorario = nullptr;
    QLabel *lbTotal = nullptr;

    void FormShow() override;

private:
    void atualizarTotal();

    TREP_Horario &m_modulo;
};
