/*
 * Maps a published work's server JSON onto LVPlaySliderModel, reading the author's avatar and name
 * through dotted paths into the nested "author" object.
 */
#include "works/playback/LVPlaySliderModel.h"

const ModelMapper::Fields<LVPlaySliderModel> &LVPlaySliderModel::modelFields()
{
    using M = LVPlaySliderModel;
    static const ModelMapper::Fields<M> fields{
        {"id", &M::_id},
        {"title", &M::title},
        {"author.avatar_url", &M::avatar_url},
        {"author.user_name", &M::user_name},
        {"play_mode", &M::play_mode},
        {"view_auth", &M::view_auth},
        {"content", &M::content},
        {"user_id", &M::user_id},
    };
    return fields;
}
