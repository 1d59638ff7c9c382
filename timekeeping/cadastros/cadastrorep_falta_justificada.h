#pragma once
#include "shell/framework/fabricacampos.h"
#include "shell/janelas/cadastropadrao.h"

class TModuloFaltaJustificada;

// "Cadastro Falta Justificada": the description's fields with the register's rules: the end
// follows the start and the duration, the duration the two days, "Hora a Abonar" proposes the schedule's hours (or the
// "+" interval), at most the option rules allow, the debit day shown with its box.
class TFCadastroREP_Falta_Justificada : public TFCadastroPadrao
{
    Q_OBJECT
public:
    explicit TFCadastroREP_Falta_Justificada(TModuloFaltaJustificada &modulo, QWidget *parent = nullptr);

    QToolButton *btnIntervalo = nullptr;
    QHash<QString, TControleCampo> Campos;

    void FormShow() override;
    void FormClose() override;
    void btnIntervaloClick();

private:
    QCheckBox *caixa(const QString &coluna) const;
    void marcar(const QString &coluna, bool valor);
    void opcaoClicada(const QString &coluna, bool marcada);
    void acertarFinal();
    // "Duração (Dias)" from the two days; false when they give none.
    bool acertarDuracao();
    void mostrarDiaDesconto();

    TModuloFaltaJustificada &m_modulo;
    int m_duracao = 0; // the duration the user left the edit with
};
