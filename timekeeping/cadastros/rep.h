#pragma once
#include "shell/framework/cadastro.h"

// The time-clock register (rep).
const TDescricaoCadastro &DescricaoREP();

// The brands a clock may have ("Marca" selects its driver).
const QStringList &MarcasREP();

// The cloud service's address proposed for a new clock (padroes.ini [nuvem] url_api).
QString UrlApiNuvemPadrao();

// The clock module (cFuncoesModuloREP): the pattern's routines, the values proposed for a new
// clock, and the two buttons of its register window.
class TModuloREP : public TModuloCadastro
{
public:
    explicit TModuloREP(TJanelasCadastro janelas, const QSqlDatabase &db = QSqlDatabase());

    using TModuloCadastro::ChamaCadastro;
    // A new clock gets port "80" and the cloud address when they are empty.
    void ChamaCadastro(DataSource *ListaChamada) override;

    // "Testar Token": the token and address typed in the window (trimmed), else the record's.
    // Without a token it says so and answers false (the window focuses the token); an address
    // that is not https asks first, since the token would travel unprotected.
    bool TestarToken(const QString &TokenDigitado, const QString &UrlDigitada);
    // Whether the cloud's token test is there to be called.
    static bool TesteTokenDisponivel();

    // "Ajuda": the iDFace set-up guide with the model and brand typed.
    void AbrirAjuda(const QString &Modelo, const QString &Marca);
    static bool AjudaDisponivel();
};
