#pragma once
// Points the program at a stand-in library (stubs/) and talks to it: the script of its
// replies and its call log, both files in a private data folder.
#include "core/base/encoding.h"
#include "core/base/padroes.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

struct ChamadaBiblioteca {
    QString entrada;
    QStringList argumentos; // as logged, in order
    QMap<QString, QString> campos;
    QString operator[](const QString &nome) const { return campos.value(nome); }
};

class BibliotecaSimulada
{
public:
    // prefixo: the stand-in's environment prefix (PRX_AUTHOTELCOM, PRX_CIDBIO).
    explicit BibliotecaSimulada(const QByteArray &prefixo) : m_prefixo(prefixo)
    {
        qputenv("PRONTIVEX_HOME", m_home.path().toLocal8Bit());
        qputenv(m_prefixo + "_ROTEIRO", caminhoRoteiro().toLocal8Bit());
        qputenv(m_prefixo + "_REGISTRO", caminhoRegistro().toLocal8Bit());
    }

    // Writes the data folder's padroes.ini ([bibliotecas] chave=caminho) and reloads it.
    void apontar(const QString &chave, const QString &caminho)
    {
        QFile f(m_home.filePath(QStringLiteral("padroes.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[bibliotecas]\n" + chave.toUtf8() + "=" + caminho.toUtf8() + "\n");
        f.close();
        RecarregarPadroes();
    }

    // The stand-in's next replies, in Windows-1252 as the library's texts are; the log is
    // emptied too.
    void roteiro(const QStringList &linhas)
    {
        QFile::remove(caminhoRegistro());
        QFile f(caminhoRoteiro());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(ParaWindows1252(linhas.join(u'\n') + u'\n'));
    }

    // The calls logged since the last script, then the log is emptied.
    QList<ChamadaBiblioteca> chamadas()
    {
        QList<ChamadaBiblioteca> lista;
        QFile f(caminhoRegistro());
        if (f.open(QIODevice::ReadOnly)) {
            for (const QString &linha : DeWindows1252(f.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
                const QStringList partes = linha.split(u'|');
                ChamadaBiblioteca c;
                c.entrada = partes.first();
                c.argumentos = partes.mid(1);
                for (int i = 1; i < partes.size(); ++i) {
                    const qsizetype igual = partes[i].indexOf(u'=');
                    c.campos.insert(igual < 0 ? partes[i] : partes[i].left(igual),
                                    igual < 0 ? QString() : partes[i].mid(igual + 1));
                }
                lista.append(c);
            }
            f.close();
        }
        QFile::remove(caminhoRegistro());
        return lista;
    }

    // Entry point names of the logged calls, each with the named field when given
    // ("leTrabalhadorTCP/1" for PrimeiraChamada 1).
    QStringList sequencia(const QString &campo = QString())
    {
        QStringList s;
        for (const ChamadaBiblioteca &c : chamadas())
            s << (campo.isEmpty() || !c.campos.contains(campo) ? c.entrada : c.entrada + u'/' + c[campo]);
        return s;
    }

    QString pasta() const { return m_home.path(); }

private:
    QString caminhoRoteiro() const { return m_home.filePath(QStringLiteral("roteiro.txt")); }
    QString caminhoRegistro() const { return m_home.filePath(QStringLiteral("chamadas.txt")); }

    QTemporaryDir m_home;
    QByteArray m_prefixo;
};
