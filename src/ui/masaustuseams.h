#pragma once

#include "service/seams.h"

namespace zelvora {

// The seams of the program on a desktop: real dialogs, boxes and sounds. The
// program installs one for its whole run; a test's double derives from it so
// that it can still show the real dialogs where a test answers them itself.
class MasaustuSeams : public Seams
{
public:
    MasaustuSeams() = default;
    ~MasaustuSeams() override;
    Q_DISABLE_COPY_MOVE(MasaustuSeams)

    QString saveFileName(QWidget *parent, const QString &caption, const QString &directory,
                         const QString &filter) override;
    int execMessageDialog(const MesajIstegi &request) override;
    void showMessage(const QString &text) override;
    void showErrorBox(const QString &text) override;
    void playSound(SystemSound sound) override;
};

} // namespace zelvora
