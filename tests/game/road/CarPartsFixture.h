#pragma once
// A road car's body parts on the real engine, before the car itself exists: the run's part model
// (tests/support/content/templates/run_car_parts.json) under a kinematic body whose hit points are
// a breakable prop's. The fixture claims the parts the way the car does (colour, part hit points,
// owner; its hit points hear every part's hits; a part that falls off is dropped from the list)
// and puts a road under the wheels.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/DestructableObject.h"
#include "game/combat/LayersIds.h"
#include "game/road/CarPart.h"
#include "game/road/WheelMarksList.h"
#include "game/road/WheelRotate.h"
#include "tests/game/core/FieldWiring.h"
#include "tests/support/RunWorld.h"

namespace rb::test {

inline const Color kCarColor{0.8f, 0.1f, 0.1f, 1.0f};
inline const Color kWreckColor{0.1f, 0.1f, 0.1f, 1.0f};
inline const char* const kCorners[] = {"Corner FL", "Corner FR", "Corner RL", "Corner RR"};

struct PartsCar {
    GameObject* root = nullptr;
    DestructableObject* hitPoints = nullptr;  // the car's hit points
    GameObject* model = nullptr;              // the part model
    WheelRotate* wheelRotate = nullptr;
    WheelMarksList* wheelMarks = nullptr;
    std::vector<CarPart*> carParts;           // what the car would still push and fade on its death

    CarPart& Part(const std::string& path) const { return RunWorld::Get<CarPart>(*model, path); }
    CarPart& Wheel(int corner) const { return Part(std::string(kCorners[corner]) + "/Wheel"); }
    bool Listed(const CarPart& part) const { return std::find(carParts.begin(), carParts.end(), &part) != carParts.end(); }
};

class CarPartsTest : public ::testing::Test {
protected:
    CarPartsTest() { Random::Seed(23); }

    RunWorld run;
    TestWorld& world = run.world;

    // A road piece: a static box 40 wide on the Default layer whose top is at `top`.
    GameObject& Road(float top = 0.0f, int layer = LayersIds::Default, float x = 0.0f) {
        GameObject& road = world.Create("Road");
        road.SetLayer(layer);
        road.transform().SetPosition({x, top - 0.5f, 0.0f});
        road.AddComponent<BoxCollider>().SetSize({40.0f, 1.0f, 200.0f});
        return road;
    }

    // A car at `position` with `hitPoints`, every part claimed with `onePartHp`; `shown` false
    // hides the part model, as on a car that was never sent to fight.
    PartsCar& Car(const Vector3& position = Vector3(0.0f), int hitPoints = 100, int onePartHp = 25, bool shown = true) {
        auto& car = *_cars.emplace_back(std::make_unique<PartsCar>());
        GameObject& root = world.Create("Car");
        root.transform().SetPosition(position);
        root.AddComponent<Rigidbody>().SetKinematic(true);
        car.root = &root;
        car.hitPoints = &root.AddComponent<DestructableObject>();
        SetValue(*car.hitPoints, "_hitPoints", hitPoints);
        car.model = &run.Place("run_car_parts", &root.transform());
        car.model->SetActive(shown);
        car.wheelRotate = car.model->GetComponent<WheelRotate>();
        car.wheelMarks = car.model->GetComponent<WheelMarksList>();

        DestructableObject& owner = *car.hitPoints;
        const Object* key = &owner;
        car.carParts = root.GetComponentsInChildren<CarPart>(true);
        for (CarPart* part : car.carParts) {
            part->SetColor(kCarColor).SetPartHitPoints(onePartHp).SetParent(owner);
            part->OnTakeDamage.Add(&owner, &DestructableObject::TakeDamage);
            part->OnDeath.Add(key, [&car, part, &owner, key](IDamageable&, BulletType) {
                part->OnTakeDamage.Remove(&owner, &DestructableObject::TakeDamage);
                part->OnDeath.Remove(key);
                std::erase(car.carParts, part);
            });
        }
        return car;
    }

    // Every hit taken until the part first falls off: how many it took (0: it never fell).
    static int HitsToFall(CarPart& part, int damage, int maxHits) {
        int deaths = 0;
        part.OnDeath.Add(static_cast<const Object*>(&part), [&deaths](IDamageable&, BulletType) { ++deaths; });
        for (int hit = 1; hit <= maxHits; ++hit) {
            part.TakeDamage(damage, BulletType::Rifle);
            if (deaths > 0) {
                part.OnDeath.Remove(static_cast<const Object*>(&part));
                return hit;
            }
        }
        part.OnDeath.Remove(static_cast<const Object*>(&part));
        return 0;
    }

    static Color MaterialColor(const CarPart& part, int index) {
        return part.GetComponent<MeshRenderer>()->material(index).color();
    }

private:
    std::vector<std::unique_ptr<PartsCar>> _cars;  // the fall-off handlers drop parts from their car's list
};

}  // namespace rb::test
