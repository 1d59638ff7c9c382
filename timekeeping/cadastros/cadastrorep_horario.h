#pragma once
#include "shell/framework/fabricacampos.h"
#include "shell/janelas/cadastropadrao.h"

#include <QHash>
#include <QPointer>
#include <QVariant>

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
    void sairHora(QWidget *campo, const QString &coluna, const QString &dia);
    void desfazerHora(); // Esc on a refused time: what it held on entry

    TREP_Horario &m_modulo;
    QPointer<QWidget> m_retido; // a time refused on exit, holding the focus
    QString m_colunaRetida;
    QString m_diaRetido;
    QVariant m_valorAoEntrar;
    bool m_devolvendo = false;
};
