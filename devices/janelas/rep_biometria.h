#pragma once
#include "shell/framework/cadastro.h"

#include <QByteArray>
#include <QImage>

// The employee's fingerprints (repbiometriafuncionario), a child register of the employee
// shown in the "Biometria" tab of his register window.
const TDescricaoCadastro &DescricaoBiometria();

// cFuncoesModuloREP_Biometria: the register's routines and the reader's capture and
// comparison. Each capture or check opens the reader and closes it again.
class TModuloREP_Biometria : public TModuloCadastro
{
public:
    explicit TModuloREP_Biometria(TJanelasCadastro janelas, const QSqlDatabase &db = QSqlDatabase());

    // One finger: its template (empty on a reader error, which is shown) and its picture as
    // a BMP (empty when nothing was captured).
    struct TCaptura {
        QString Template;
        QByteArray Bmp;
        QImage Imagem;
    };
    TCaptura CapturarDigital();

    // The grey picture of the reader's image: byte y × width + x is the pixel (x, y).
    static QImage MontarImagemDigital(const QByteArray &imagem, int largura, int altura);

    // The save's check of the record being edited: a brand chosen and a template captured;
    // no stored template of that brand (other than this row) matching it. False after saying
    // why, also when the reader cannot compare.
    bool VerificarDigital(bool *Duplicada = nullptr);

    // The name of the employee whose stored template of the brand matches; empty when none.
    // leitorOk is false when the reader could not be opened (its error shown once).
    QString DigitalCadastrada(const QString &Modelo, const QString &Template, int ExcetoCodigo, bool &leitorOk);

private:
    static void erroLeitor(int codigo);
};

// The program's module (main connection), made on first use.
TModuloREP_Biometria &ModuloREP_Biometria();

// Registers the list routines the employee window's "Biometria" tab calls.
void RegistrarBiometria();
