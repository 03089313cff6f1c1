#pragma once
// The form objects of each window, for the kit's own layers: the resource
// reader and the dialog box fill them, the event wait hands them input.
#include "ui/forms/form_engine.h"
#include "ui/forms/form_object.h"
#include "ui/terminal/event_codes.h"
#include "ui/terminal/input_event.h"

namespace tally {

// Object slots, used by LoadForm and by DialogBox's form built in code.
// Frees every object of the window; its object count becomes 0.
void FreeFormObjects(int window);
// Adds the object as the window's next id; fatal on the kit's limits.
void AddFormObject(int window, const FormObject& object);
int FormObjectCount(int window);
FormObject* FindFormObject(int window, int id);

// Called by the event wait: gives the input to the current window's form.
// True when the form took it; eventOut is then the event to report (code
// None: nothing to report).
bool FormTakeInput(const InputEvent& in, Event& eventOut);

}  // namespace tally
