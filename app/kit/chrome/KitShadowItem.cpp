#include "KitShadowItem.h"

#include "ShadowImages.h"

#include <QHash>
#include <QQuickWindow>
#include <QSGSimpleTextureNode>
#include <QSGTexture>

#include <memory>
#include <mutex>
#include <optional>

namespace tarvik::kit {

namespace {

// The textures of one window's scene graph, each shared by the shadows of one look and size and
// let go with the last of them. Used on the window's render thread only.
class ShadowTextures {
  public:
    struct Shared {
        QSGTexture* texture = nullptr;
        QRectF rect; // in the item's coordinates
        int users = 0;
    };

    ~ShadowTextures() {
        for (const Shared& s : std::as_const(m_textures))
            delete s.texture;
    }

    // The texture of `key` for one more user; none for a shadow that draws nothing.
    const Shared* take(QQuickWindow* window, const ShadowShape& key) {
        auto it = m_textures.find(key);
        if (it == m_textures.end()) {
            const ShadowPicture picture = ShadowImages::picture(key);
            if (picture.image.isNull())
                return nullptr;
            const double ratio = key.look.devicePixelRatio;
            Shared made{window->createTextureFromImage(picture.image),
                        QRectF(QPointF(picture.origin) / ratio, QSizeF(picture.image.size()) / ratio)};
            made.texture->setFiltering(QSGTexture::Linear);
            it = m_textures.insert(key, made);
        }
        ++it->users;
        return &*it;
    }

    void letGo(const ShadowShape& key) {
        auto it = m_textures.find(key);
        if (it != m_textures.end() && --it->users == 0) {
            delete it->texture;
            m_textures.erase(it);
        }
    }

    // The textures of `window`'s scene graph (a new set once the graph is made again).
    static std::shared_ptr<ShadowTextures> of(QQuickWindow* window) {
        struct Window {
            std::weak_ptr<ShadowTextures> textures;
        };
        static std::mutex mutex;
        static QHash<QQuickWindow*, Window> windows;
        std::lock_guard lock(mutex);
        const bool known = windows.contains(window);
        Window& w = windows[window];
        if (auto textures = w.textures.lock())
            return textures;
        auto textures = std::make_shared<ShadowTextures>();
        w.textures = textures;
        if (!known) {
            // the nodes that hold the set go with the graph; new ones start another
            QObject::connect(
                window, &QQuickWindow::sceneGraphInvalidated, window,
                [window] {
                    std::lock_guard lock(mutex);
                    windows[window].textures.reset();
                },
                Qt::DirectConnection);
            QObject::connect(
                window, &QObject::destroyed, window,
                [window] {
                    std::lock_guard lock(mutex);
                    windows.remove(window);
                },
                Qt::DirectConnection);
        }
        return textures;
    }

  private:
    QHash<ShadowShape, Shared> m_textures;
};

// A shadow's node: the shared texture of its look and size, let go when the node goes.
class ShadowNode : public QSGSimpleTextureNode {
  public:
    explicit ShadowNode(std::shared_ptr<ShadowTextures> textures)
        : m_textures(std::move(textures)) {
        setOwnsTexture(false);
        setFiltering(QSGTexture::Linear);
    }
    ~ShadowNode() override {
        if (m_key)
            m_textures->letGo(*m_key);
    }

    // False when the look draws nothing.
    bool show(QQuickWindow* window, const ShadowShape& key) {
        if (m_key && *m_key == key)
            return true;
        if (m_key)
            m_textures->letGo(*m_key);
        m_key.reset();
        const ShadowTextures::Shared* shared = m_textures->take(window, key);
        if (!shared)
            return false;
        m_key = key;
        setTexture(shared->texture);
        setRect(shared->rect);
        return true;
    }

  private:
    std::shared_ptr<ShadowTextures> m_textures;
    std::optional<ShadowShape> m_key;
};

} // namespace

KitShadowItem::KitShadowItem(QQuickItem* parent)
    : QQuickItem(parent) {
    setFlag(ItemHasContents);
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

void KitShadowItem::changeLook(double& field, double value) {
    if (field == value)
        return;
    field = value;
    update();
    Q_EMIT lookChanged();
}

void KitShadowItem::setCornerRadius(double radius) {
    changeLook(m_cornerRadius, radius);
}

void KitShadowItem::setBlur(double blur) {
    changeLook(m_blur, blur);
}

void KitShadowItem::setOffsetY(double offset) {
    changeLook(m_offsetY, offset);
}

void KitShadowItem::setColor(const QColor& color) {
    if (m_color == color)
        return;
    m_color = color;
    update();
    Q_EMIT lookChanged();
}

void KitShadowItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

void KitShadowItem::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemDevicePixelRatioHasChanged || (change == ItemVisibleHasChanged && value.boolValue))
        update();
}

QSGNode* KitShadowItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    QQuickWindow* w = window();
    auto* node = static_cast<ShadowNode*>(old);
    // A hidden shadow (a toast or a banner waiting to show) makes its picture once it shows: a
    // window's first frame builds a node for every item, hidden ones too.
    if (!node && !isVisible())
        return nullptr;
    if (w && m_color.alpha() > 0 && width() > 0 && height() > 0) {
        if (!node)
            node = new ShadowNode(ShadowTextures::of(w));
        const ShadowLook look{m_cornerRadius, m_blur, m_offsetY, m_color, w->effectiveDevicePixelRatio()};
        if (node->show(w, {look, size()}))
            return node;
    }
    delete node;
    return nullptr;
}

} // namespace tarvik::kit
