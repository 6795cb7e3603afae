// Injectable members per type, declared once per class and cached on first request.
//
//   struct Shop {
//       std::shared_ptr<WalletsFacade> _wallets;
//       static void DeclareInjections(Reflector::Declaration<Shop>& d) { d.Inject(&Shop::_wallets); }
//   };
#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Modules::Root::ContainerComponentModel
{
    class Reflector
    {
    public:
        struct Member
        {
            std::type_index Type;
            std::function<void(void* object, std::shared_ptr<void> value)> Set;
        };
        using Members = std::vector<Member>;

        template <typename T>
        class Declaration
        {
        public:
            explicit Declaration(Members& out) : _out(&out) {}
            template <typename U>
            void Inject(std::shared_ptr<U> T::*member)
            {
                _out->push_back({typeid(U), [member](void* object, std::shared_ptr<void> value) {
                                     static_cast<T*>(object)->*member = std::static_pointer_cast<U>(std::move(value));
                                 }});
            }

        private:
            Members* _out;
        };

        // The injectable members of T in declaration order (none unless T declares them);
        // computed on the first request, the same list afterwards.
        template <typename T>
        static const Members& Reflect()
        {
            Members& cached = Cache()[std::type_index(typeid(T))];
            if (!Cached().contains(typeid(T)))
            {
                if constexpr (requires(Declaration<T>& d) { T::DeclareInjections(d); })
                {
                    Declaration<T> declaration(cached);
                    T::DeclareInjections(declaration);
                }
                Cached().emplace(typeid(T), true);
            }
            return cached;
        }

    private:
        static std::unordered_map<std::type_index, Members>& Cache();
        static std::unordered_map<std::type_index, bool>& Cached();
    };
}
