#pragma once
#include "core/ui/janelabase.h"
#include "devices/vpn/perfilovpn.h"

#include <QStringList>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// Collects the head office's OpenVPN server and the certificate and key files, and writes the
// iDFace clock's client profile (.ovpn) for upload through the clock's web interface.
class TFCriarOVPNIDFace : public TJanelaBase
{
    Q_OBJECT
public:
    // pastas: where the certificates are looked for (the usual OpenVPN folders).
    explicit TFCriarOVPNIDFace(QWidget *parent = nullptr, const QStringList &pastas = PastasOpenVPN());

    // Creates the generator over dono, shows it modally and frees it.
    static void AbrirGerador(QWidget *dono);

    QLabel *lblTitulo = nullptr;
    QGroupBox *gbConexao = nullptr;
    QGroupBox *gbCertificados = nullptr;
    QGroupBox *gbDestino = nullptr;
    QLineEdit *edtHost = nullptr;
    QLineEdit *edtPorta = nullptr;
    QComboBox *cbProtocolo = nullptr;
    QComboBox *cbCipher = nullptr;
    QLabel *lblAvisoCipher = nullptr;
    QLineEdit *edtNomeCliente = nullptr;
    QLineEdit *edtArquivoCA = nullptr;
    QLineEdit *edtArquivoCert = nullptr;
    QLineEdit *edtArquivoKey = nullptr;
    QLineEdit *edtArquivoTLS = nullptr;
    QLineEdit *edtDestinoOVPN = nullptr;
    QToolButton *btnArquivoCA = nullptr;
    QToolButton *btnArquivoCert = nullptr;
    QToolButton *btnArquivoKey = nullptr;
    QToolButton *btnArquivoTLS = nullptr;
    QToolButton *btnDestinoOVPN = nullptr;
    // A helper of the file fields: Enter walks past it to the destination and "Criar".
    QToolButton *btnAutoDetectar = nullptr;
    QPushButton *btnGerar = nullptr;
    QPushButton *btnCancelar = nullptr;

    // Fills the blank certificate and key fields from the usual folders; with Avisar, says
    // whether anything was found.
    void AutoDetectar(bool Avisar);
    void btnGerarClick();

    // The field to mend for a refused input.
    QWidget *CampoDe(TCampoPerfilOVPN campo) const;

private:
    TEntradaPerfilOVPN Entrada() const;
    void Procurar(QLineEdit *edit, const QString &titulo, const QString &extensao, const QString &filtro);
    void ProcurarDestino();
    void MostrarAvisoCipher();

    QStringList m_pastas;
};
