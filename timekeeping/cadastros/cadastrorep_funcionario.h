#pragma once
#include "shell/framework/fabricacampos.h"
#include "shell/janelas/cadastropadrao.h"
#include "timekeeping/cadastros/rep_funcionario.h"

#include <QHash>

class QTabWidget;

// "Cadastro Funcionário": the employee's fields on "Dados Básicos", his clock links on "Rep
// Vinculado" and his fingerprints on "Biometria". Leaving a field checks it: the name is
// trimmed, the PIS and the CPF/CNPJ checked, the phones masked, a dismissal date asks
// whether to dismiss. A new employee is saved before another tab shows (its lists need his
// code).
class TFCadastroREP_Funcionario : public TFCadastroPadrao
{
    Q_OBJECT
public:
    explicit TFCadastroREP_Funcionario(TREP_Funcionario &modulo, QWidget *parent = nullptr);
    ~TFCadastroREP_Funcionario() override;

    QHash<QString, TControleCampo> Campos;
    QTabWidget *PageControl = nullptr;
    QWidget *TabDadosBasicos = nullptr;
    QWidget *TabRepVinculado = nullptr;
    QWidget *TabBiometria = nullptr;
    // The code shown (the link register proposes it as the user number on the clock).
    int codigo = 0;

    void FormShow() override;
    void FormClose() override;
    void BtnPrimeiroClick() override;
    void BtnAnteriorClick() override;
    void BtnProximoClick() override;
    void BtnUltimoClick() override;
    void PageControlChange();

protected:
    void done(int r) override;

private:
    void aoSairNome();
    void aoSairPIS();
    void aoSairDocumento();
    void aoSairTelefone(const QString &campo);
    void aoSairDemissao();
    void liberarListas();
    void depoisDeNavegar();
    TOpcoesC *opcoes(const QString &coluna) const;
    void horarioPorInteiro();

    TREP_Funcionario &m_modulo;
    bool m_fechando = false;
    bool m_mudandoAba = false;
};

// The windows of the employee register.
TJanelasCadastro JanelasFuncionario();
